#pragma once
// A mail transport that journals what the suggestion page hands it and
// answers as the test says.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ormandel/mail/mailer.h"
#include "ormandel/tests/fakes.h"

namespace ormandel::fakes {

class FakeMailer : public Mailer {
public:
    explicit FakeMailer(Journal& journal) : journal_(journal) {}

    int result = 1;
    std::optional<std::wstring> description;
    std::optional<std::string> throwText; // SendMail throws a std::runtime_error
    std::function<void()> during;         // runs inside SendMail
    std::vector<std::wstring> texts;

    int SendMail(const std::wstring& text) override {
        journal_.Add(L"send");
        texts.push_back(text);
        if (during) during();
        if (throwText) throw std::runtime_error(*throwText);
        return result;
    }
    int GetLastErr() override {
        journal_.Add(L"last error");
        return result == 1 ? 0 : 5;
    }
    std::optional<std::wstring> GetLastErrDesc() override { return description; }

private:
    Journal& journal_;
};

} // namespace ormandel::fakes

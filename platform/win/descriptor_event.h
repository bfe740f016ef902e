#pragma once
// A manual-reset event on an eventfd, so that WaitForMultipleObjects can wait
// for it together with a change notification: the one way to end such a wait
// from another thread at once. It stays set until Reset.
#include "platform/win/wait.h"

namespace kel::win {

class DescriptorEvent : public Waitable {
public:
    DescriptorEvent();
    ~DescriptorEvent() override;
    DescriptorEvent(const DescriptorEvent&) = delete;
    DescriptorEvent& operator=(const DescriptorEvent&) = delete;

    // False when the system had no descriptor to give; such an event cannot be
    // set or waited for (Wait answers WAIT_FAILED).
    bool IsValid() const { return fd_ >= 0; }
    void Set();
    void Reset();
    DWORD Wait(DWORD ms) override;
    int Descriptor() const override { return fd_; }

private:
    int fd_ = -1;
};

} // namespace kel::win

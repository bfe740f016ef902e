#pragma once
// The "Advanced" page: how punctuation is read (a mode, and for the custom
// mode one box per mark), and which word lists and expert dictionaries the
// library loads (the colloquial and Arabic word lists, one row per expert
// dictionary, and "Insert Dictionary"). The marks come from the letters and
// punctuation document of the installation; the dictionaries from
// ExpertDictionaryList.xml in the per-user folder, which OK writes back.
#include <memory>
#include <string>

#include "dravik/shared/lexicon/expert_dictionary_list.h"
#include "ormandel/dialog/services.h"
#include "ormandel/main_dialog/pages.h"
#include "ormandel/pages/punctuation_marks.h"

namespace ormandel {

class Control;

struct AdvancedPageServices {
    std::wstring settingsDocument; // the installation's settings.xml
    FilePicker* files = nullptr;   // "Insert Dictionary"'s chooser
};

class CAdvanced1Dlg : public AdvancedPage {
public:
    CAdvanced1Dlg(int templateId, Window& frame, ProgramSettings& settings, AdvancedPageServices services);

    void ApplyPunctuation() override;
    bool SaveExpertDictionaries() override;
    void ToggleColloquialList() override;
    void ToggleArabicList() override;
    void CyclePunctuationMode() override;

    BOOL PreTranslateMessage(Message& message) override;

    const PunctuationMarks& Marks() const { return marks_; }
    const LexiconService::CExpertDictionaryList& Dictionaries() const { return dictionaries_; }
    bool DictionariesChanged() const { return dictionariesChanged_; }

    // Row data of the dictionary tree's two fixed rows; dictionaries follow
    // from 2 on.
    static constexpr LPARAM kColloquialRow = 0;
    static constexpr LPARAM kArabicRow = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Writes the list file; false when it could not be written.
    virtual bool WriteDictionaryList();

private:
    bool Persian() const;
    Control* PunctuationTree() const;
    Control* DictionaryTree() const;
    void LoadLetters();
    void LoadExpertDictionaries();
    void FillPunctuationTree();
    void FillDictionaryTree();
    void ShowPunctuationChecks();
    void UpdateSelectButtons();
    void OnPunctuationModeChanged();
    void CheckEveryMark(bool checked);
    void TogglePunctuation(HTREEITEM row);
    void ToggleDictionary(HTREEITEM row);
    void ToggleWordList(LPARAM row, bool& field);
    void OnInsertDictionary();
    bool RefuseName(const std::wstring& name);
    void SetMarkBit(wchar_t mark, bool read);

    AdvancedPageServices services_;
    PunctuationMarks marks_;
    std::unique_ptr<LexiconService::CExpertDictionaryWrapper> list_;
    LexiconService::CExpertDictionaryList dictionaries_;
    bool dictionariesChanged_ = false;
};

} // namespace ormandel

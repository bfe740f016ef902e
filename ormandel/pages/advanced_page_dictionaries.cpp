// The advanced page's word lists and expert dictionaries: their rows, "Insert
// Dictionary" and the writing of ExpertDictionaryList.xml.
#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/control.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/pages/advanced_page.h"
#include "ormandel/pages/dictionary_file_check.h"
#include "ormandel/resources/advanced_page_ids.h"
#include "platform/win/known_folders.h"

namespace ormandel {
namespace {

using LexiconService::CExpertDictionaryWrapper;

// The longest name the edit box gives.
constexpr size_t kMaxNameChars = 1024;

// "A dictionary with this name is already listed. Please enter another name."
constexpr const wchar_t* kNameTakenPersian =
    L"\u062F\u064A\u06A9\u0634\u0646\u0631\u064A \u0628\u0627 \u0627\u064A\u0646 \u0646\u0627\u0645 \u062F\u0631 "
    L"\u0644\u064A\u0633\u062A \u0647\u0633\u062A. \u0644\u0637\u0641\u0627 \u0646\u0627\u0645 "
    L"\u062F\u064A\u06AF\u0631\u064A \u0648\u0627\u0631\u062F \u06A9\u0646\u064A\u062F";
constexpr const wchar_t* kNameTakenEnglish =
    L"A dictionary with this name is already listed. Please input another name.";
// "The dictionary's name or the file's path holds a character the list cannot keep."
constexpr const wchar_t* kCannotKeepPersian =
    L"\u0646\u0627\u0645 \u062F\u064A\u06A9\u0634\u0646\u0631\u064A \u064A\u0627 \u0645\u0633\u064A\u0631 "
    L"\u0641\u0627\u064A\u0644 \u0646\u0648\u064A\u0633\u0647 \u0627\u064A \u062F\u0627\u0631\u062F \u06A9\u0647 "
    L"\u062F\u0631 \u0644\u064A\u0633\u062A \u0630\u062E\u064A\u0631\u0647 \u0646\u0645\u064A \u0634\u0648\u062F";
constexpr const wchar_t* kCannotKeepEnglish =
    L"The dictionary name or the file path holds a character the dictionary list cannot keep.";

} // namespace

void CAdvanced1Dlg::LoadExpertDictionaries() {
    dictionaries_.clear();
    try {
        list_ = std::make_unique<CExpertDictionaryWrapper>(LexiconService::ExpertDictionaryListPath());
        // A list that is no XML would read as empty and be written over at
        // the next change; the page keeps its hands off it instead.
        if (list_->IsMalformed()) {
            list_.reset();
            AppMessageBox(L"Can't load punctuation list");
            return;
        }
        dictionaries_ = list_->ReadList();
    } catch (...) {
        list_.reset();
        AppMessageBox(L"Can't load punctuation list");
    }
}

void CAdvanced1Dlg::FillDictionaryTree() {
    Control* tree = DictionaryTree();
    if (!tree) return;
    const bool persian = Persian();
    // "Colloquial words", "Arabic words"
    const std::pair<const wchar_t*, bool> fixed[] = {
        {persian ? L"\u0648\u0627\u0698\u06AF\u0627\u0646 \u0639\u0627\u0645\u06CC\u0627\u0646\u0647" : L"Slangy Words",
         Settings().loadAmiyane},
        {persian ? L"\u0648\u0627\u0698\u06AF\u0627\u0646 \u0639\u0631\u0628\u06CC" : L"Arabic Words",
         Settings().loadArabic}};
    LPARAM data = 0;
    for (const auto& [text, checked] : fixed) {
        HTREEITEM item = tree->InsertItem(text, 0, 0);
        tree->SetItemData(item, data++);
        tree->SetCheck(item, checked);
    }
    for (const auto& [name, entry] : dictionaries_) {
        HTREEITEM item = tree->InsertItem(name, 0, 0);
        tree->SetItemData(item, data++);
        tree->SetCheck(item, entry.active);
    }
}

void CAdvanced1Dlg::ToggleDictionary(HTREEITEM row) {
    Control* tree = DictionaryTree();
    if (!tree) return;
    tree->SelectItem(row);
    // The tree flips the box after this handler has seen the click or key.
    const bool active = !tree->GetCheck(row);
    const LPARAM data = tree->GetItemData(row);
    if (data == kColloquialRow || data == kArabicRow) {
        (data == kColloquialRow ? Settings().loadAmiyane : Settings().loadArabic) = active;
        SendPageNotice(kNoticeChanged);
        return;
    }
    auto found = dictionaries_.find(tree->GetItemText(row));
    if (found == dictionaries_.end()) {
        AppMessageBox(L"Error not found user dictionary");
        return;
    }
    found->second.active = active;
    dictionariesChanged_ = true;
    SendPageNotice(kNoticeChanged);
}

void CAdvanced1Dlg::ToggleWordList(LPARAM row, bool& field) {
    field = !field;
    if (Control* tree = DictionaryTree())
        for (HTREEITEM item = tree->GetRootItem(); item != TVI_ROOT; item = tree->GetNextSiblingItem(item))
            if (tree->GetItemData(item) == row) tree->SetCheck(item, field);
    UpdateData(FALSE);
}

void CAdvanced1Dlg::ToggleColloquialList() { ToggleWordList(kColloquialRow, Settings().loadAmiyane); }

void CAdvanced1Dlg::ToggleArabicList() { ToggleWordList(kArabicRow, Settings().loadArabic); }

bool CAdvanced1Dlg::RefuseName(const std::wstring& name) {
    const bool persian = Persian();
    const UINT type = MB_OK | (persian ? MB_RTLREADING : 0);
    if (name.empty()) {
        AppMessageBox(LoadString(persian ? ids::kStrNoNamePersian : ids::kStrNoNameEnglish), type);
        return true;
    }
    if (dictionaries_.count(name)) {
        AppMessageBox(persian ? kNameTakenPersian : kNameTakenEnglish, type);
        return true;
    }
    if (!CExpertDictionaryWrapper::CanWrite(name)) {
        AppMessageBox(persian ? kCannotKeepPersian : kCannotKeepEnglish, type);
        return true;
    }
    return false;
}

void CAdvanced1Dlg::OnInsertDictionary() {
    Control* edit = GetDlgItem(ids::kDictionaryName);
    const std::wstring name = edit ? edit->GetWindowText().substr(0, kMaxNameChars) : std::wstring();
    if (RefuseName(name)) return;
    const std::wstring folder = kel::win::PerUserFolder();
    if (!services_.files) return;
    OpenFileRequest request {L"dict", L"Dict Files (*.dict)|*.dict||", folder, folder + L"Default.dict"};
    std::optional<std::wstring> chosen = services_.files->OpenFile(GuiThread::Current().MainWindow(), request);
    if (!chosen) return;

    const bool persian = Persian();
    const UINT type = MB_OK | (persian ? MB_RTLREADING : 0);
    CheckedDictionaryFile file = CheckDictionaryFile(*chosen, folder);
    switch (file.result) {
    case DictionaryFileCheck::OutsideFolder:
        AppMessageBox(LoadString(persian ? ids::kStrOutsideFolderPersian : ids::kStrOutsideFolderEnglish), type);
        return;
    case DictionaryFileCheck::NotDictionary:
        AppMessageBox(LoadString(persian ? ids::kStrNotDictPersian : ids::kStrNotDictEnglish), type);
        return;
    case DictionaryFileCheck::UserDictionary:
        AppMessageBox(LoadString(persian ? ids::kStrUserDictionaryPersian : ids::kStrUserDictionaryEnglish), type);
        return;
    case DictionaryFileCheck::Accepted: break;
    }
    if (!CExpertDictionaryWrapper::CanWrite(file.path)) {
        AppMessageBox(persian ? kCannotKeepPersian : kCannotKeepEnglish, type);
        return;
    }
    const LPARAM data = static_cast<LPARAM>(dictionaries_.size()) + 2;
    dictionaries_.emplace(name, LexiconService::CExpertDictionaryEntry {true, file.path});
    if (Control* tree = DictionaryTree()) {
        HTREEITEM item = tree->InsertItem(name, 0, 0);
        tree->SetItemData(item, data);
        tree->SetCheck(item, TRUE);
    }
    dictionariesChanged_ = true;
    SendPageNotice(kNoticeChanged);
}

bool CAdvanced1Dlg::WriteDictionaryList() { return list_->SaveDictionaryList(dictionaries_); }

bool CAdvanced1Dlg::SaveExpertDictionaries() {
    if (!list_) return false;
    if (!dictionariesChanged_) return true;
    try {
        if (!WriteDictionaryList()) {
            AppMessageBox(L"Save ExpertDictionary was unsuccessfull!");
            return false;
        }
    } catch (...) {
        // The list was not written: the change stays pending for the next save.
        AppMessageBox(L"Error in SaveDictionaryList");
        return false;
    }
    dictionariesChanged_ = false;
    return true;
}

} // namespace ormandel

// The advanced page's set-up, its punctuation half and its messages.
#include "ormandel/pages/advanced_page.h"

#include "ormandel/dialog/app_message_box.h"
#include "ormandel/dialog/control.h"
#include "ormandel/dialog/data_exchange.h"
#include "ormandel/dialog/string_table.h"
#include "ormandel/resources/advanced_page_ids.h"
#include "platform/win/language_ids.h"

namespace ormandel {

CAdvanced1Dlg::CAdvanced1Dlg(int templateId, Window& frame, ProgramSettings& settings, AdvancedPageServices services)
    : AdvancedPage(templateId, frame, settings), services_(std::move(services)) {}

bool CAdvanced1Dlg::Persian() const { return Settings().languageId == kel::win::kLanguagePersian; }

Control* CAdvanced1Dlg::PunctuationTree() const { return GetDlgItem(ids::kPunctuationTree); }
Control* CAdvanced1Dlg::DictionaryTree() const { return GetDlgItem(ids::kDictionaryTree); }

void CAdvanced1Dlg::DoDataExchange(DataExchange& dx) {
    AdvancedPage::DoDataExchange(dx);
    DDX_CBIndex(dx, ids::kPunctuationMode, Settings().puncs);
}

BOOL CAdvanced1Dlg::OnInitDialog() {
    AdvancedPage::OnInitDialog();
    LoadLetters();
    LoadExpertDictionaries();
    const bool persian = Persian();
    if (persian) {
        if (Control* label = GetDlgItem(ids::kPunctuationLabel))
            label->SetWindowText(LoadString(ids::kStrPunctuationLabel));
        if (Control* modes = GetDlgItem(ids::kPunctuationMode)) {
            for (unsigned id = ids::kStrModeSome; id <= ids::kStrModeCustom; ++id) modes->AddString(LoadString(id));
            modes->SetCurSel(Settings().puncs);
        }
    }
    const std::pair<int, unsigned> texts[] = {
        {ids::kDictionaryNameLabel, persian ? ids::kStrDictionaryNamePersian : ids::kStrDictionaryNameEnglish},
        {ids::kInsertDictionary, persian ? ids::kStrInsertPersian : ids::kStrInsertEnglish},
        {ids::kSelectAll, persian ? ids::kStrSelectAllPersian : ids::kStrSelectAllEnglish},
        {ids::kSelectNone, persian ? ids::kStrSelectNonePersian : ids::kStrSelectNoneEnglish}};
    for (const auto& [control, text] : texts)
        if (Control* c = GetDlgItem(control)) c->SetWindowText(LoadString(text));
    UpdateData(TRUE);
    // Removing the check-box style and adding it again gives a tree its boxes.
    for (Control* tree : {PunctuationTree(), DictionaryTree()}) {
        if (!tree) continue;
        tree->ModifyStyle(TVS_CHECKBOXES, 0);
        tree->ModifyStyle(0, TVS_CHECKBOXES | TVS_HASLINES | TVS_SINGLEEXPAND);
    }
    FillPunctuationTree();
    FillDictionaryTree();
    UpdateSelectButtons();
    return TRUE;
}

void CAdvanced1Dlg::LoadLetters() {
    try {
        marks_ = LoadPunctuationMarks(services_.settingsDocument);
    } catch (...) {
        marks_.clear();
        AppMessageBox(L"Can't load punctuation list");
    }
}

void CAdvanced1Dlg::FillPunctuationTree() {
    Control* tree = PunctuationTree();
    if (!tree) return;
    for (const auto& [mark, row] : marks_) {
        HTREEITEM item = tree->InsertItem(Persian() ? row.persianName : row.englishName, 0, 0);
        tree->SetItemData(item, static_cast<LPARAM>(mark));
    }
    tree->SelectItem(tree->GetRootItem());
    ShowPunctuationChecks();
}

void CAdvanced1Dlg::ShowPunctuationChecks() {
    Control* tree = PunctuationTree();
    if (!tree) return;
    for (HTREEITEM item = tree->GetRootItem(); item != TVI_ROOT; item = tree->GetNextSiblingItem(item)) {
        auto found = marks_.find(static_cast<wchar_t>(tree->GetItemData(item)));
        if (found == marks_.end()) continue;
        if (std::optional<bool> ticked = MarkTicked(Settings().puncs, found->second, Settings().punctuationsRead))
            tree->SetCheck(item, *ticked);
    }
}

void CAdvanced1Dlg::UpdateSelectButtons() {
    const int32_t mode = Settings().puncs;
    if (mode < kModeSome || mode > kModeCustom) return;
    for (int id : {ids::kSelectAll, ids::kSelectNone})
        if (Control* button = GetDlgItem(id)) button->EnableWindow(mode == kModeCustom);
}

void CAdvanced1Dlg::OnPunctuationModeChanged() {
    UpdateData(TRUE);
    ShowPunctuationChecks();
    UpdateSelectButtons();
    UpdateData(TRUE);
    SendPageNotice(kNoticeChanged);
}

void CAdvanced1Dlg::CheckEveryMark(bool checked) {
    if (Control* tree = PunctuationTree())
        for (HTREEITEM item = tree->GetRootItem(); item != TVI_ROOT; item = tree->GetNextSiblingItem(item))
            tree->SetCheck(item, checked);
    SendPageNotice(kNoticeChanged);
}

void CAdvanced1Dlg::SetMarkBit(wchar_t mark, bool read) {
    auto found = marks_.find(mark);
    if (found == marks_.end()) return;
    uint32_t& mask = Settings().punctuationsRead[found->second.group];
    mask = read ? mask | found->second.bit : mask & ~found->second.bit;
}

void CAdvanced1Dlg::TogglePunctuation(HTREEITEM row) {
    Control* tree = PunctuationTree();
    if (!tree || row == TVI_ROOT) return;
    tree->SelectItem(row);
    // The tree flips the box after this handler has seen the click or key.
    const bool read = !tree->GetCheck(row);
    Settings().puncs = kModeCustom;
    if (Control* modes = GetDlgItem(ids::kPunctuationMode)) modes->SetCurSel(kModeCustom);
    SetMarkBit(static_cast<wchar_t>(tree->GetItemData(row)), read);
    SendPageNotice(kNoticeChanged);
}

void CAdvanced1Dlg::ApplyPunctuation() {
    Control* tree = PunctuationTree();
    if (!tree || Settings().puncs != kModeCustom) return;
    for (HTREEITEM item = tree->GetRootItem(); item != TVI_ROOT; item = tree->GetNextSiblingItem(item))
        SetMarkBit(static_cast<wchar_t>(tree->GetItemData(item)), tree->GetCheck(item));
}

void CAdvanced1Dlg::CyclePunctuationMode() {
    UpdateData(TRUE);
    int32_t& mode = Settings().puncs;
    mode = mode + 1 > kModeCustom ? kModeSome : mode + 1;
    UpdateData(FALSE);
    OnPunctuationModeChanged();
}

BOOL CAdvanced1Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const WORD code = HIWORD(wParam);
    switch (LOWORD(wParam)) {
    case ids::kPunctuationMode:
        if (code == CBN_SELCHANGE) OnPunctuationModeChanged();
        return TRUE;
    case ids::kSelectAll:
        if (code == BN_CLICKED) CheckEveryMark(true);
        return TRUE;
    case ids::kSelectNone:
        if (code == BN_CLICKED) CheckEveryMark(false);
        return TRUE;
    case ids::kInsertDictionary:
        if (code == BN_CLICKED) OnInsertDictionary();
        return TRUE;
    default: return AdvancedPage::OnCommand(wParam, lParam);
    }
}

BOOL CAdvanced1Dlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const bool punctuation = wParam == static_cast<WPARAM>(ids::kPunctuationTree);
    if (!header || (!punctuation && wParam != static_cast<WPARAM>(ids::kDictionaryTree)))
        return AdvancedPage::OnNotify(wParam, lParam, result);
    Control* tree = punctuation ? PunctuationTree() : DictionaryTree();
    HTREEITEM row = TVI_ROOT;
    if (tree && header->code == NM_CLICK) {
        UINT flags = 0;
        HTREEITEM hit = tree->HitTestLastClick(&flags);
        if (flags & TVHT_ONITEMSTATEICON) row = hit;
    } else if (tree && header->code == TVN_KEYDOWN) {
        if (reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey == VK_SPACE) row = tree->GetSelectedItem();
    }
    if (row != TVI_ROOT) {
        if (punctuation) {
            TogglePunctuation(row);
        } else {
            try {
                ToggleDictionary(row);
            } catch (...) {
                AppMessageBox(L"Unknown Error in OnCheckchangeDictionaryList");
            }
        }
    }
    *result = 0;
    return TRUE;
}

BOOL CAdvanced1Dlg::PreTranslateMessage(Message& message) {
    if (message.wParam == VK_ESCAPE) return TRUE;
    // One press of Enter on "Insert Dictionary" inserts once: the key-down
    // acts, and neither it nor the key-up goes on to the button.
    if (message.wParam == VK_RETURN && (message.message == WM_KEYDOWN || message.message == WM_KEYUP)) {
        Control* insert = GetDlgItem(ids::kInsertDictionary);
        if (insert && GuiThread::Current().Focus() == insert) {
            if (message.message == WM_KEYDOWN) OnInsertDictionary();
            return TRUE;
        }
    }
    return AdvancedPage::PreTranslateMessage(message);
}

LRESULT CAdvanced1Dlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = AdvancedPage::WindowProc(message, wParam, lParam);
    // The tables live until the window goes; closing it keeps them.
    if (message == WM_DESTROY) {
        marks_.clear();
        list_.reset();
        dictionaries_.clear();
    }
    return result;
}

} // namespace ormandel

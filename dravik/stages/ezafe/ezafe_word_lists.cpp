#include "dravik/stages/ezafe/ezafe_word_lists.h"

#include <algorithm>
#include <array>

namespace Dravik {

namespace {

// Built from the lexicon's conjunction, preposition and adverb tags and from
// the words the training sentences never mark, then reviewed: a word that
// takes the ezafe before a noun in ordinary prose (بعد, قبل, بیرون, تمام,
// حدود) is not here.
constexpr std::wstring_view kClosedClassWords[] = {
    L"آنجا", L"آنقدر", L"آنگاه", L"آن‌طور", L"آیا", L"اخیرا", L"اصلا", L"اکنون", L"البته", L"امروزه", L"امسال",
    L"امشب", L"انگار", L"اگر", L"اگرچه", L"اما", L"اینجا", L"اینک", L"اینکه", L"این‌قدر", L"این‌طور", L"باز",
    L"بس", L"بسیار", L"بلکه", L"بنابراین", L"به‌ترتیب", L"به‌زودی", L"تاکنون", L"تقریبا", L"حالا", L"حتی",
    L"دائم", L"دوباره", L"دیر", L"زود", L"زیرا", L"سپس", L"سرانجام", L"شاید", L"عاقبت", L"فقط", L"لااقل",
    L"لطفا", L"مثلا", L"معمولا", L"مگر", L"نیز", L"هرچند", L"هرچه", L"هرگاه", L"هرگز", L"هماره", L"همچنان",
    L"همچنین", L"همواره", L"همه‌ساله", L"همیشه", L"هم‌اینک", L"هنوز", L"هیچ‌گاه", L"واقعا", L"ولی", L"چراکه",
    L"چنانچه", L"چون", L"کاش", L"کاملا", L"کنون", L"گاهی", L"گر", L"گرچه", L"یعنی", L"یکسره",
};

constexpr std::wstring_view kTitles[] = {
    L"آیت‌الله", L"استاد", L"امام", L"تیمسار", L"حاج", L"حاجی", L"حجت‌الاسلام", L"حکیم", L"خواجه", L"دکتر",
    L"سرتیپ", L"سردار", L"سرلشکر", L"سرهنگ", L"سید", L"شهید", L"شیخ", L"علامه", L"مرحوم", L"ملا", L"مهندس",
    L"میرزا", L"پروفسور",
};

// Infinitives and past participles; the negation ن may stand before them.
constexpr std::wstring_view kLightVerbForms[] = {
    L"آمدن",  L"آمده",   L"آوردن", L"آورده",  L"داد",   L"دادن",  L"داده",  L"داشتن", L"داشته", L"زدن",
    L"زده",   L"ساختن",  L"ساخته", L"شد",     L"شدن",   L"شده",   L"کردن",  L"کرده",  L"کشیدن", L"کشیده",
    L"گردیدن", L"گردیده", L"گرفتن", L"گرفته",  L"گشتن",  L"گشته",  L"نمودن", L"نموده", L"یافتن", L"یافته",
};

constexpr std::wstring_view kPlainPrepositions[] = {
    L"از", L"با", L"بجز", L"بدون", L"بر", L"به", L"تا", L"جز", L"در", L"مبنی",
};

template <size_t N>
bool Holds(const std::wstring_view (&list)[N], std::wstring_view text) {
    return std::find(std::begin(list), std::end(list), text) != std::end(list);
}

// The words are compared without the tanwin of adverbs written with it
// (واقعاً as واقعا).
std::wstring_view WithoutTanwin(std::wstring_view text) {
    if (!text.empty() && text.back() == L'\u064B') text.remove_suffix(1);
    return text;
}

} // namespace

bool IsClosedClassWord(std::wstring_view text) { return Holds(kClosedClassWords, WithoutTanwin(text)); }

bool IsTitle(std::wstring_view text) { return Holds(kTitles, text); }

bool IsLightVerbForm(std::wstring_view text) {
    if (Holds(kLightVerbForms, text)) return true;
    return text.size() > 2 && text.front() == L'\u0646' && Holds(kLightVerbForms, text.substr(1));
}

bool IsPlainPreposition(std::wstring_view text) { return Holds(kPlainPrepositions, text); }

} // namespace Dravik

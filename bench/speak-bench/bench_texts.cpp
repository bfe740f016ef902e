#include "bench/speak-bench/bench_texts.h"

namespace bench {

namespace {

const char* const kSentences[] = {
    "امروز با دوستانم به کتابخانه‌ی شهر رفتیم و چند کتاب تازه درباره‌ی "
    "تاریخ "
    "ایران "
    "گرفتیم.",
    "کتابدار مهربان به ما گفت که این کتاب‌ها را تا پایان ماه آینده "
    "پس "
    "بدهیم.",
    "بعد از ظهر هوا کمی سرد شد و باران آرامی روی خیابان‌های قدیمی "
    "شهر "
    "بارید.",
    "ما در یک کافه‌ی کوچک نشستیم و چای داغ با نان تازه و پنیر "
    "خوردیم.",
    "دوستم از سفر تابستانی خود به شیراز و باغ‌های زیبای آن شهر برای "
    "ما "
    "گفت.",
    "او گفت که آرامگاه حافظ در شب آرام و پر از نور و گل است.",
    "من هم تصمیم گرفتم که سال آینده همراه خانواده‌ام به آن شهر زیبا "
    "سفر "
    "کنم.",
    "شب که به خانه برگشتیم مادرم غذای خوشمزه‌ای با برنج و سبزی "
    "آماده "
    "کرده "
    "بود.",
    "پس از شام همه با هم نشستیم و درباره‌ی کتاب‌های تازه و سفر "
    "گفتگو "
    "کردیم.",
    "پیش از خواب چند صفحه از کتاب تاریخ را خواندم و به آرزوهایم فکر کردم.",
};

const char* const kEnglishWords[] = {"Windows", "Google", "Linux", "Microsoft", "GitHub", "email", "Internet"};

} // namespace

std::string RunningText(size_t words, size_t englishEvery) {
    std::string text;
    size_t count = 0, english = 0;
    for (size_t s = 0; count < words; ++s) {
        const std::string sentence = kSentences[s % std::size(kSentences)];
        for (size_t at = 0; at < sentence.size() && count < words;) {
            size_t end = sentence.find(' ', at);
            if (end == std::string::npos) end = sentence.size();
            if (!text.empty()) text += ' ';
            if (englishEvery && count % englishEvery == englishEvery / 2 && end != sentence.size())
                text += kEnglishWords[english++ % std::size(kEnglishWords)];
            else
                text += sentence.substr(at, end - at);
            ++count;
            at = end + 1;
        }
    }
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

std::string MixedParagraph() {
    return "در تاریخ ۱۵ مهر ۱۴۰۲ ساعت ۹:۴۵ صبح، جلسه‌ی تیم در دفتر Google برگزار شد. مدیر پروژه گفت که نسخه‌ی "
           "۳٫۲ نرم‌افزار با Windows و Linux سازگار است و ۲۵۰ کاربر آن را آزمایش کرده‌اند. قیمت هر مجوز ۱۲۰۰۰۰۰ "
           "تومان است و تا ۳۰ آذر ۱۴۰۲ با ۱۵ درصد تخفیف فروخته می‌شود. برای اطلاعات بیشتر به سایت Microsoft یا "
           "صفحه‌ی GitHub پروژه مراجعه کنید.";
}

std::vector<BenchText> Texts(size_t maxWords) {
    std::vector<BenchText> texts = {
        {"word", 1, "سلام"},
        {"letter", 1, "ب"},
        {"numbers-dates", 20,
         "قیمت این کتاب ۱۲۵۰۰۰ تومان است و تاریخ انتشار آن ۲۵ آذر ۱۴۰۲ بود، ساعت ۱۰:۳۰ صبح، با ۳٫۵ درصد "
         "تخفیف."},
    };
    for (size_t words : {size_t {15}, size_t {150}, size_t {2000}, size_t {20000}})
        if (words <= maxWords) texts.push_back({"text-" + std::to_string(words), words, RunningText(words)});
    return texts;
}

} // namespace bench

#include "ormandel/view/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ormandel {

QtTranslations::~QtTranslations() {
    if (installed_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(&translator_);
}

QString QtTranslations::CatalogueFile() {
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fa.qm");
}

bool QtTranslations::Use(bool persian) {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
    // The toolkit's texts are English already (its English catalogue is empty).
    if (!persian) return true;
    installed_ = translator_.load(CatalogueFile()) && QCoreApplication::installTranslator(&translator_);
    return installed_;
}

} // namespace ormandel

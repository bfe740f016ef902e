#pragma once
// The toolkit's own texts (message box buttons, the file and folder
// choosers) in the language of the program's windows: Qt's Persian
// catalogue in the Persian interface, its built-in English otherwise.
#include <QTranslator>

namespace ormandel {

class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs the catalogue of the language into the application, in place
    // of the one installed before. False when it could not be read (the
    // toolkit then speaks its built-in English).
    bool Use(bool persian);
    // The Persian catalogue's file, for messages.
    static QString CatalogueFile();

private:
    QTranslator translator_;
    bool installed_ = false;
};

} // namespace ormandel

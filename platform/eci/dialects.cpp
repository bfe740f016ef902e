#include "platform/eci/dialects.h"

#include "platform/eci/eci.h"

namespace kel::eci {

const std::vector<Dialect>& AllDialects() {
    // flite has no British voice; its Scottish English speaker is the nearest,
    // and its American woman speaks for both. eSpeak has no Canadian French
    // voice; France's French stands in.
    static const std::vector<Dialect> dialects = {
        {ECI_DIALECT_AMERICAN_ENGLISH, Backend::Flite, "cmu_us_kal16", "American English", "cmu_us_slt"},
        {ECI_DIALECT_BRITISH_ENGLISH, Backend::Flite, "cmu_us_awb", "British English", "cmu_us_slt"},
        {ECI_DIALECT_CASTILIAN_SPANISH, Backend::Espeak, "es", "Castilian Spanish"},
        {ECI_DIALECT_LATIN_AMERICAN_SPANISH, Backend::Espeak, "es-419", "Latin American Spanish"},
        {ECI_DIALECT_FRENCH, Backend::Espeak, "fr-fr", "French"},
        {ECI_DIALECT_CANADIAN_FRENCH, Backend::Espeak, "fr-fr", "Canadian French"},
        {ECI_DIALECT_GERMAN, Backend::Espeak, "de", "German"},
        {ECI_DIALECT_ITALIAN, Backend::Espeak, "it", "Italian"},
        {ECI_DIALECT_BRAZILIAN_PORTUGUESE, Backend::Espeak, "pt-br", "Brazilian Portuguese"},
        {ECI_DIALECT_FINNISH, Backend::Espeak, "fi", "Finnish"},
    };
    return dialects;
}

const Dialect* FindDialect(int code) {
    for (const Dialect& dialect : AllDialects())
        if (dialect.code == code) return &dialect;
    return nullptr;
}

} // namespace kel::eci

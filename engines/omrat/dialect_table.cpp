#include "engines/omrat/dialect_table.h"

#include "platform/eci/eci.h"

namespace omrat {

int DialectCode(int32_t value) {
    switch (value) {
    case 1: return ECI_DIALECT_BRITISH_ENGLISH;
    case 2: return ECI_DIALECT_CASTILIAN_SPANISH;
    case 3: return ECI_DIALECT_LATIN_AMERICAN_SPANISH;
    case 4: return ECI_DIALECT_FRENCH;
    case 5: return ECI_DIALECT_CANADIAN_FRENCH;
    case 6: return ECI_DIALECT_GERMAN;
    case 7: return ECI_DIALECT_ITALIAN;
    case 8: return ECI_DIALECT_BRAZILIAN_PORTUGUESE;
    case 9: return ECI_DIALECT_FINNISH;
    default: return ECI_DIALECT_AMERICAN_ENGLISH;
    }
}

} // namespace omrat

// The system's preferred locale through SDL.
#include "game/platform/views/SystemLocale.h"

#include <SDL.h>

// Returns the first of SDL's preferred locales, such as en_US, or the language alone without a
// country, and frees SDL's list after copying.
std::string SystemLocale() {
    std::string tag;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr) {
            tag = locales[0].language;
            if (locales[0].country != nullptr) {
                tag += '_';
                tag += locales[0].country;
            }
        }
        SDL_free(locales);
    }
    return tag;
}

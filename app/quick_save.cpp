#include "app/quick_save.h"

// Until saving the World is built, both say so and change nothing.
bool quickSave(std::string& line) {
    line = "Kestrune: quick saves are not built yet";
    return false;
}

bool quickLoad(std::string& line) {
    line = "Kestrune: quick saves are not built yet";
    return false;
}

// kestrune-controls: keeps the texts that list the game's keys in step with
// the one table of controls (app/controls.h). Each of them holds a section
// made from the table:
//   README.md                      the table after "## Controls"
//   packaging/man/kestrune.6.in    the entries after ".SH CONTROLS", to the next .PP or .SH
//   packaging/windows/README.txt.in  the lines after "Controls", to the next blank line
//   kestrune-controls --check SOURCE_DIR   exit 1, naming each file whose section differs
//   kestrune-controls --write SOURCE_DIR   writes the sections from the table
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls_text.h"

namespace {

struct Section {
    const char* file;
    std::string (*text)();
    bool (*starts)(const std::string& line);  // the line before the section
    bool (*ends)(const std::string& line);    // the first line after it
    bool startsInside;                        // the section begins at the line that starts it
};

bool isTableLine(const std::string& line) { return !line.empty() && line[0] == '|'; }

const Section Sections[] = {
    {"README.md", controlsMarkdown, [](const std::string& l) { return isTableLine(l); },
     [](const std::string& l) { return !isTableLine(l); }, true},
    {"packaging/man/kestrune.6.in", controlsManual, [](const std::string& l) { return l == ".SH CONTROLS"; },
     [](const std::string& l) { return l.rfind(".PP", 0) == 0 || l.rfind(".SH", 0) == 0; }, false},
    {"packaging/windows/README.txt.in", controlsHelpText,
     [](const std::string& l) { return l == "Controls"; }, [](const std::string& l) { return l.empty(); },
     false},
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The file with its section replaced by the table's text; false when the
// section is not there. README.md's table is the first after "## Controls".
bool withSection(const Section& s, const std::string& text, std::string& out) {
    std::vector<std::string> lines = linesOf(text);
    size_t from = 0;
    if (std::string(s.file) == "README.md")
        while (from < lines.size() && lines[from] != "## Controls") ++from;
    while (from < lines.size() && !s.starts(lines[from])) ++from;
    if (from == lines.size()) return false;
    size_t begin = s.startsInside ? from : from + 1;
    size_t end = begin;
    while (end < lines.size() && !s.ends(lines[end])) ++end;
    out.clear();
    for (size_t i = 0; i < begin; ++i) out += lines[i] + "\n";
    out += s.text();
    for (size_t i = end; i < lines.size(); ++i) out += lines[i] + "\n";
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "--check" && mode != "--write") {
        std::fputs("usage: kestrune-controls --check|--write SOURCE_DIR\n", stderr);
        return 2;
    }
    int status = 0;
    for (const Section& s : Sections) {
        std::string path = std::string(argv[2]) + "/" + s.file;
        std::string text = readFile(path), wanted;
        if (!withSection(s, text, wanted)) {
            std::fprintf(stderr, "kestrune-controls: %s has no controls section\n", path.c_str());
            status = 1;
        } else if (wanted != text && mode == "--check") {
            std::fprintf(stderr,
                         "kestrune-controls: %s lists other controls than the table (app/controls.cpp); "
                         "kestrune-controls --write %s makes it match\n",
                         path.c_str(), argv[2]);
            status = 1;
        } else if (wanted != text) {
            std::ofstream(path, std::ios::binary) << wanted;
            std::printf("wrote %s\n", path.c_str());
        }
    }
    return status;
}

/*
 * Runs a shell command inside a folder, then reads what it printed back from the out.txt left
 * there.
 */
#include "tests/reliability/program_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/test_main.h"

Outcome runIn(const std::string& folder, const std::string& command) {
    Outcome o;
    int raw = std::system(("cd " + folder + " && " + command + " > out.txt 2>&1").c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.output = fileText(folder + "/out.txt");
    return o;
}

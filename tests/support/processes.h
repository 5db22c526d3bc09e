#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test {

struct Outcome {
    int status;
    std::string output;  ///< Standard output and standard error.
};

/// Runs a program from the PATH to its end.
Outcome run(const std::vector<std::string>& command);
/// The same, for a program that must succeed: fails the test otherwise.
std::string outputOf(const std::vector<std::string>& command);
/// Runs a script with Debian's Python, whose modules are the independent readers.
std::string python(const std::string& script, const std::vector<std::string>& arguments = {});
/// What GDAL writes for a shapefile in UTF-8, with a header that names no code page and a ".cpg": points whose field
/// NAME of `width` holds "Cataño" and "Cañóvanas".
void writeUtf8Places(const std::string& shapefile, int width);

/// A forked process that runs `body`; it is killed with this object if it still runs. It shares the opens of its
/// parent, and so their locks: open files after the fork.
class Child {
public:
    /// The result of `body` is the exit status; an exception gives 99.
    explicit Child(const std::function<int()>& body);
    Child(const Child&) = delete;
    ~Child() { kill(); }

    /// The exit status, or -1 after a signal.
    int wait();
    void kill();

private:
    int id_;
};

/// Polls `condition` for up to a minute; false when it never held.
bool eventually(const std::function<bool()>& condition);

}  // namespace test

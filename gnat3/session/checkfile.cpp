/*
 * Loads a check file's patterns for a network of a given shape and turns the loader's verdict into
 * a loadresult. Old patterns are dropped first, and the file is closed before the verdict is read.
 */
#include "session/checkfile.hpp"

#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "training/checkload.hpp"

checkfile::loadresult checkfile::load(int ninput, int noutput, const longerlines& use_longer)
{
    // Dropped first, so a failed or declined load leaves loaded() false rather than keeping
    // earlier patterns.
    drop_patterns();
    const std::string heading = "Error reading the check file " + name_ + " !";
    textfile file;
    if (openread(file, name_) != 0) {
        ioresult();
        return {false, stepresult::failed("Could not open the check file " + name_)};
    }
    const auto close = [&file] {
        file.close();
        ioresult(); // a file read from has nothing to lose on closing
    };
    checkload loaded = load_checkset(file, name_, ninput, noutput, use_longer);
    // Closed before any return below, so each outcome leaves the file shut.
    close();
    switch (loaded.look.result()) {
    case patterncheck::outcome::usable: break;
    case patterncheck::outcome::declined: return {true, stepresult::done()};
    case patterncheck::outcome::unreadable:
    case patterncheck::outcome::refused: return {false, pattern_file_refused(heading, loaded.look.why())};
    }
    if (loaded.nomemory) return {false, stepresult::failed("Insufficient memory")};
    set_ = std::move(loaded.set);
    // The default result: not declined, step done.
    return {};
}

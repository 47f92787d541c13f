#include "session/checkfile.hpp"

#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "training/patternset.hpp"

checkfile::loadresult checkfile::load(int ninput, int noutput, const longerlines& use_longer)
{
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
    std::int16_t count = 0;
    patterncheck looked = count_pattern_lines(file, count);
    if (looked.ok()) looked = check_pattern_shape(name_, count, ninput, noutput, true, use_longer);
    if (!looked.ok()) {
        close();
        if (looked.result() == patterncheck::outcome::declined) return {true, stepresult::done()};
        return {false, pattern_file_refused(heading, looked.why())};
    }
    patternset read;
    const readoutcome r = read_patternset(file, count, ninput, noutput, nullptr, read);
    close();
    if (r == readoutcome::nomemory) return {false, stepresult::failed("Insufficient memory")};
    if (r == readoutcome::unreadable) return {false, pattern_file_refused(heading, "")};
    set_ = std::make_unique<checkset>(std::move(read));
    return {};
}

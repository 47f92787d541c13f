/*
 * Loads a check file in three steps, each run only after the one before passed: count its lines,
 * check their shape, then read the patterns.
 */
#include "training/checkload.hpp"

#include "training/patternset.hpp"

checkload load_checkset(textfile& file, const std::string& path, int ninput, int noutput,
                        const longerlines& use_longer)
{
    checkload loaded;
    std::int16_t count = 0;
    loaded.look = count_pattern_lines(file, count);
    if (loaded.look.ok())
        loaded.look = check_pattern_shape(path, count, ninput, noutput, true, use_longer);
    // After a refusal the result has no set and nomemory stays false.
    if (!loaded.look.ok()) return loaded;
    patternset read;
    // The outcome fills set, or marks nomemory, or turns look to unreadable.
    switch (read_patternset(file, count, ninput, noutput, nullptr, read)) {
    case readoutcome::read: loaded.set = std::make_unique<checkset>(std::move(read)); break;
    case readoutcome::nomemory: loaded.nomemory = true; break;
    case readoutcome::unreadable: loaded.look = patterncheck::unreadable(); break;
    }
    return loaded;
}

/*
 * Each opener binds the name, then opens it, and turns a false open into its own code: 1 for
 * reading, 2 for rewrite, 3 for append.
 */
#include "textfiles/textopen.hpp"

std::int16_t openread(textfile& f, std::string_view name)
{
    f.assign(name);
    return f.reset() ? 0 : 1;
}

std::int16_t openrewrite(textfile& f, std::string_view name)
{
    f.assign(name);
    return f.rewrite() ? 0 : 2;
}

std::int16_t openappend(textfile& f, std::string_view name)
{
    f.assign(name);
    return f.append() ? 0 : 3;
}

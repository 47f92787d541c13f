#include "session/netundo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <utility>

#include "networkfiles/networkfile.hpp"
#include "session/session.hpp"
#include "stream/memstream.hpp"
#include "stream/typenumbers.hpp"

namespace {

// Whether the file at path holds exactly bytes; only a regular file is read,
// and opened so that nothing can block.
bool file_holds(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uint64_t>(st.st_size) == bytes.size();
    std::vector<std::uint8_t> held(same ? bytes.size() : 0);
    std::size_t got = 0;
    while (same && got < held.size()) {
        const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) same = false;
        else got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return same && held == bytes;
}

} // namespace

std::optional<netundo::step> netundo::capture(const session& s, std::string& why)
{
    step now;
    now.filename = s.netfilename();
    now.openname = s.netopenname();
    now.changed = s.changed();
    const feedforward* net = s.network();
    if (!net) return now;
    const std::int64_t neurons = net->neuron_count();
    if (neurons * neurons > max_weights) {
        why = "Too large to undo: over " + std::to_string(max_weights) + " weights";
        return std::nullopt;
    }
    try {
        // As the network's file holds it, with the table's encoding it carries.
        memstream m;
        if (const auto& e = s.encoding()) {
            m.put_i16(encodednet_number);
            store_encoding(m, *e);
        }
        m.writeobject(dynamic_cast<const object*>(net));
        if (m.status() != stream_ok) {
            why = "Could not keep the network for Undo";
            return std::nullopt;
        }
        now.hasnetwork = true;
        now.bytes = m.bytes();
    } catch (const std::bad_alloc&) {
        why = "Not enough memory to keep the network for Undo";
        return std::nullopt;
    }
    return now;
}

bool netundo::restore(session& s, const step& from)
{
    std::unique_ptr<feedforward> net;
    std::optional<tableencoding> encoding;
    if (from.hasnetwork) {
        memstream m(from.bytes);
        networkfile_read read = read_network(m, network_kinds::with_layered);
        net = read.take();
        if (!net) return false;
        encoding = std::move(read.encoding);
    }
    s.adopt_network(std::move(net), std::move(encoding));
    s.set_network_file(from.filename, from.openname);
    // The network's file may have been saved since the step was kept: a
    // network that differs from the file now is a change, whatever the mark
    // was then.
    const std::string own = s.network_file();
    s.set_changed(from.changed || (from.hasnetwork && !own.empty() && !file_holds(own, from.bytes)));
    return true;
}

std::string netundo::keep(const session& s)
{
    std::string why;
    std::optional<step> now = capture(s, why);
    redo_.clear();
    refusal_ = why;
    if (!now) {
        undo_.clear();
        return why;
    }
    undo_.push_back(std::move(*now));
    if (undo_.size() > max_steps) undo_.pop_front();
    return {};
}

bool netundo::move_step(session& s, std::deque<step>& from, std::deque<step>& to)
{
    if (from.empty()) return false;
    std::string why;
    std::optional<step> now = capture(s, why);
    if (!restore(s, from.back())) return false;
    from.pop_back();
    if (!now) {
        to.clear(); // the present network could not be kept: there is no way back to it
        return true;
    }
    to.push_back(std::move(*now));
    if (to.size() > max_steps) to.pop_front();
    return true;
}

bool netundo::undo(session& s) { return move_step(s, undo_, redo_); }

bool netundo::redo(session& s) { return move_step(s, redo_, undo_); }

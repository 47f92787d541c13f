#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class session;

// Undo and Redo of the changes Reset, Shake, New and Open make to a
// session's network. Each step keeps the network as its stored form (the
// bytes of a network file, in memory), with the network's file names and its
// changed mark, so that a step brings back exactly what was there. No Qt.
class netundo {
public:
    // A network above this many weights (N x N, N its neurons plus one) is
    // not copied: a step takes about 20 bytes a weight (the weight and its
    // last change), 80 MB at the limit. A 999-999-999 network has about 9
    // million.
    static constexpr std::int64_t max_weights = 4'000'000;
    // The steps kept, Undo's and Redo's together (Undo and Redo move one
    // from one side to the other; a new change clears Redo's): at most about
    // 400 MB. The oldest goes first.
    static constexpr std::size_t max_steps = 5;

    // Keeps the session's network as it is, before a change. Empty when kept;
    // else the reason it could not be (too large, no memory) for the status
    // line, and every step is forgotten: none may skip the change.
    std::string keep(const session& s);
    // Why the last change could not be kept, until one is: what Undo tells
    // instead of undoing.
    const std::string& refusal() const { return refusal_; }

    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // Brings back the network before the last kept change; the present one
    // becomes the step that Redo brings back. False when there was nothing
    // to undo or redo. A present network too large to copy cannot be redone.
    bool undo(session& s);
    bool redo(session& s);

private:
    struct step {
        bool hasnetwork = false;
        std::vector<std::uint8_t> bytes; // the network file's bytes
        std::string filename;            // where Save writes
        std::string openname;            // the name Open last asked for
        bool changed = false;
    };
    static std::optional<step> capture(const session& s, std::string& why);
    static bool restore(session& s, const step& from);
    // Moves the last step of `from` into the session, the present state onto `to`.
    static bool move_step(session& s, std::deque<step>& from, std::deque<step>& to);

    std::deque<step> undo_; // the most recent last
    std::deque<step> redo_;
    std::string refusal_;
};

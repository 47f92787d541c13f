#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "networkfiles/tableencoding.hpp"
#include "stream/replacefile.hpp"

class objstream;

// A network file holds one backpropnet record and nothing else; a network
// trained on an imported table holds one record of its own type
// (encodednet_number) instead: the table's encoding, then the backpropnet
// record. A build that does not know that number refuses the file. These
// functions are the only way the programs save and read one: reading refuses
// whatever is not exactly such a network, and writing never leaves a half
// written file in place of a good one.
//
// A layered network's file holds one layerednet record (layerednet_number)
// instead, or an encoded network's record whose network is layered. Only a reader that asks for layered
// networks gets one; every other reader refuses such a file with a reason, so
// a program that cannot use one never sees it.
//
// Reasons are short English phrases for the user ("the file does not exist",
// "the file ends early", "not a network file", "the file holds a damaged
// network: matrix row 3 is missing").

// Whether a save succeeded, and why not.
using networkfile_result = replace_result;

struct networkfile_read {
    std::unique_ptr<backpropnet> network; // null: reason says why
    std::string reason;                   // empty when there is a network
    std::optional<tableencoding> encoding; // the import's, when the file has one
    // With network_kinds::with_layered, a layered network's file comes back
    // here and network stays null.
    std::unique_ptr<layerednet> layered;

    // Whichever network was read, taken out (null: none was).
    std::unique_ptr<feedforward> take();
};

// Which networks a reader takes.
enum class network_kinds {
    backpropnet_only, // a layered network's file is refused
    with_layered,     // a layered network's file too, in networkfile_read::layered
};

// Writes the network as the file's one record through replace_file
// (stream/replacefile.hpp): a failed save leaves the previous file whole.
// With an encoding, the file is the encoded network's record; without one it
// is the backpropnet's alone, byte for byte as ever. An encoding that does
// not give the network's inputs and outputs, or that could not be read back
// (tableencoding.hpp, unstorable), is refused and nothing is written; reading
// refuses such a file the same way.
networkfile_result write_network_file(const std::string& path, const backpropnet& net,
                                      const tableencoding* encoding = nullptr);

// The same for a layered network: its record, after the encoding where one is
// given (in an encoded network's record, as a three-layer network's).
networkfile_result write_network_file(const std::string& path, const layerednet& net,
                                      const tableencoding* encoding = nullptr);
// Either kind, as it is.
networkfile_result write_network_file(const std::string& path, const feedforward& net,
                                      const tableencoding* encoding = nullptr);

// Reads the file as one network record. The network comes back only when the
// record was read without a stream failure or damage, has the standard shape
// (backpropnet::has_standard_shape) and is the whole file. Only a regular file
// is read, and opening never waits (a FIFO is refused). Running out of
// memory refuses the file too (when the fieldlist could not be allocated,
// neterror is 12 as well). A layered network is taken only when kinds asks
// for it, and must be usable (layerednet::usable) and the whole file.
networkfile_read read_network_file(const std::string& path,
                                   network_kinds kinds = network_kinds::backpropnet_only);

// read_network_file on a stream that is already open: the record must start at
// the stream's position and reach to its end. The stream's status and damage
// mark show what happened; the reason says it for the user.
networkfile_read read_network(objstream& s, network_kinds kinds = network_kinds::backpropnet_only);

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backprop/backpropnet.hpp"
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
// Reasons are short English phrases for the user ("the file does not exist",
// "the file ends early", "not a network file", "the file holds a damaged
// network: matrix row 3 is missing").

// Whether a save succeeded, and why not.
using networkfile_result = replace_result;

struct networkfile_read {
    std::unique_ptr<backpropnet> network; // null: reason says why
    std::string reason;                   // empty when there is a network
    std::optional<tableencoding> encoding; // the import's, when the file has one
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

// Reads the file as one network record. The network comes back only when the
// record was read without a stream failure or damage, has the standard shape
// (backpropnet::has_standard_shape) and is the whole file. Only a regular file
// is read, and opening never waits (a FIFO is refused). Running out of
// memory refuses the file too (when the fieldlist could not be allocated,
// neterror is 12 as well).
networkfile_read read_network_file(const std::string& path);

// read_network_file on a stream that is already open: the record must start at
// the stream's position and reach to its end. The stream's status and damage
// mark show what happened; the reason says it for the user.
networkfile_read read_network(objstream& s);

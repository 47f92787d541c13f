#pragma once

#include <string>

// The log's pattern section for examples/xor.dat, as every program writes it:
// the patterns as read, the desired outputs, and the inputs alone. xortrain's
// log holds it after the network's first weights; gnat3's training log starts
// with it.
inline const std::string xor_matrices_log = "IO MATRIX\r\n"
                                            "  0.0000  0.0000  0.0000\r\n"
                                            "  0.0000  1.0000  1.0000\r\n"
                                            "  1.0000  0.0000  1.0000\r\n"
                                            "  1.0000  1.0000  0.0000\r\n"
                                            "\r\n"
                                            "DESIRED MATRIX\r\n"
                                            "  0.0000\r\n"
                                            "  1.0000\r\n"
                                            "  1.0000\r\n"
                                            "  0.0000\r\n"
                                            "\r\n"
                                            "INPUT MATRIX\r\n"
                                            "  0.0000  0.0000\r\n"
                                            "  0.0000  1.0000\r\n"
                                            "  1.0000  0.0000\r\n"
                                            "  1.0000  1.0000\r\n"
                                            "\r\n";

#pragma once

#include <jack/jack.h>

namespace torvane::jack {

// Removes the pretty-name a port carries, if it carries one. The one key only: removing all of a
// port's metadata (jack_remove_properties) walks the metadata database with a cursor, and two such
// walks at once (one of them the server's, as another client's ports go) wait on each other for
// good, and every client of the server with them. Asked first, so that a port without a name
// prints no error.
void forgetPrettyName(jack_client_t* client, jack_port_t* port);

} // namespace torvane::jack

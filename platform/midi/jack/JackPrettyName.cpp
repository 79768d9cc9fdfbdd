/*
 * Takes the pretty-name off one port: the property is read first, the two strings that read
 * allocated are freed, and the key is removed only if the read succeeded.
 */
#include "JackPrettyName.h"

#include <jack/metadata.h>

namespace torvane::jack {

void forgetPrettyName(jack_client_t* client, jack_port_t* port) {
    const jack_uuid_t subject = jack_port_uuid(port);
    char* value = nullptr;
    char* type = nullptr;
    if (jack_get_property(subject, JACK_METADATA_PRETTY_NAME, &value, &type) != 0) return;
    jack_free(value);
    jack_free(type);
    jack_remove_property(client, subject, JACK_METADATA_PRETTY_NAME);
}

} // namespace torvane::jack

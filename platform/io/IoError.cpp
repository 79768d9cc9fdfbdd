/*
 * Renders a failed operation as one line, with the errno's text from the generic category.
 */
#include "platform/io/IoError.h"

#include <system_error>

namespace torvane {

std::string IoError::message() const {
    return operation + " " + path + ": " + std::generic_category().message(errorNumber);
}

} // namespace torvane

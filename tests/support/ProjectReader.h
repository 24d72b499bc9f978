// What Open's project-file reader says of a file: the message it leaves,
// empty when it accepts the file.  For tests that link the project library.
#pragma once

#include "TestSupport.h"

#include <ravlin/RvlSave.h>

#include <string>

namespace ravtest {

inline std::string projectReaderMessage(const std::string &path)
{
    char message[PROJECT_MESSAGE_SIZE] = "";
    char source[RVL_SOURCE_MODELS_SIZE] = "";
    StderrCapture quiet;
    CRvlSave project(path.c_str(), message, source, 0, 0.0f);
    return message;
}

} // namespace ravtest

// The one failure path out of the platform: an exception carrying the error code that
// the program's handlers choose their messages by.
#pragma once

#include <exception>

namespace qx0z {

enum PlatformErrorCode : int {
    outOfMemory = 7,
    outOfTextStorage = 14,
    deviceTimeout = 24,
    deviceFault = 25,
    printerOutOfPaper = 27,
    fileNotFound = 53,
    fileAlreadyExists = 58,
    deviceIoError = 57,
    diskFull = 61,
    inputPastEnd = 62,
    badFileName = 64,
    tooManyFiles = 67,
    deviceUnavailable = 68,
    permissionDenied = 70,
    diskNotReady = 71,
    diskMediaError = 72,
    pathFileAccessError = 75,
    pathNotFound = 76,
};

class PlatformError : public std::exception {
public:
    explicit PlatformError(int code) : code_(code) {}
    int code() const { return code_; }
    const char* what() const noexcept override { return "platform error"; }

private:
    int code_;
};

}  // namespace qx0z

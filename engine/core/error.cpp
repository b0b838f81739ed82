/*
 * Turns an Error code into a fixed phrase through one switch; the phrases are string literals, so
 * a caller may keep the pointer for the whole run and must not free it.
 */
#include "engine/core/error.h"

const char* error_text(Error error) {
    // There is no default label, so a compiler that checks enum switches can warn when a new code
    // lacks its case.
    switch (error) {
        case Error::OK: return "ok";
        case Error::FAILED: return "failed";
        case Error::ERR_FILE_NOT_FOUND: return "file not found";
        case Error::ERR_FILE_CANT_OPEN: return "cannot open file";
        case Error::ERR_FILE_CANT_READ: return "cannot read file";
        case Error::ERR_FILE_CANT_WRITE: return "cannot write file";
        case Error::ERR_FILE_CORRUPT: return "file is corrupt";
        case Error::ERR_CANT_CREATE: return "cannot create";
        case Error::ERR_PARSE_ERROR: return "parse error";
        case Error::ERR_INVALID_DATA: return "invalid data";
        case Error::ERR_INVALID_PARAMETER: return "invalid parameter";
        case Error::ERR_OUT_OF_MEMORY: return "out of memory";
        case Error::ERR_ALREADY_IN_USE: return "already in use";
        case Error::ERR_ALREADY_EXISTS: return "already exists";
        case Error::ERR_DOES_NOT_EXIST: return "does not exist";
        case Error::ERR_CANT_CONNECT: return "cannot connect";
        case Error::ERR_UNAVAILABLE: return "unavailable";
        case Error::ERR_TIMEOUT: return "timed out";
        case Error::ERR_BUSY: return "busy";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown error";
}

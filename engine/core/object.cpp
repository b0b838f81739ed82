#include "engine/core/object.h"

Object::Object() : life_(std::make_shared<char>('\0')) {}

Object::~Object() = default;

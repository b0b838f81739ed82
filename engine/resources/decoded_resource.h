#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

// A loaded resource of any type, shared and immutable, that hands out its value only as the type it holds.
class Decoded_resource {
  public:
    Decoded_resource() : type_(typeid(void)) {}

    template <class T>
    static Decoded_resource of(std::shared_ptr<const T> value) {
        Decoded_resource resource;
        resource.type_ = typeid(T);
        resource.value_ = std::move(value);
        return resource;
    }
    template <class T>
    static Decoded_resource make(T value) {
        return of(std::make_shared<const T>(std::move(value)));
    }

    bool empty() const { return value_ == nullptr; }
    template <class T>
    bool holds() const {
        return !empty() && type_ == typeid(T);
    }
    // Null when empty or of another type.
    template <class T>
    const T* get() const {
        return holds<T>() ? static_cast<const T*>(value_.get()) : nullptr;
    }
    template <class T>
    std::shared_ptr<const T> share() const {
        return holds<T>() ? std::static_pointer_cast<const T>(value_) : nullptr;
    }

  private:
    std::shared_ptr<const void> value_;
    std::type_index type_;
};

#pragma once

// Ownership of xcb replies. A request is sent first and its reply collected
// later, so many requests share one round trip; a reply that failed is an
// empty Reply carrying the X error code, never an exception.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace tilvar {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

template <typename T>
class Reply {
  public:
    Reply() = default;
    Reply(T* reply, xcb_generic_error_t* error)
        : reply_(reply), errorCode_(error != nullptr ? error->error_code : 0) {
        std::free(error);
    }

    explicit operator bool() const { return reply_ != nullptr; }
    T* get() const { return reply_.get(); }
    T* operator->() const { return reply_.get(); }
    // The X error code (3 is BadWindow); 0 when the reply arrived or the
    // connection broke before it could.
    std::uint8_t errorCode() const { return errorCode_; }

  private:
    std::unique_ptr<T, FreeDeleter> reply_;
    std::uint8_t errorCode_ = 0;
};

// Waits for the reply of a request sent earlier, e.g.
// `waitReply(c, xcb_get_geometry_reply, cookie)`. The error, if any, comes
// back in the Reply instead of the event queue.
template <typename ReplyFunction, typename Cookie>
auto waitReply(xcb_connection_t* connection, ReplyFunction replyFunction, Cookie cookie) {
    using ReplyType = std::remove_pointer_t<
        std::invoke_result_t<ReplyFunction, xcb_connection_t*, Cookie, xcb_generic_error_t**>>;
    xcb_generic_error_t* error = nullptr;
    ReplyType* reply = replyFunction(connection, cookie, &error);
    return Reply<ReplyType>(reply, error);
}

}  // namespace tilvar

#pragma once

#include "common/Error.h"

#include <utility>
#include <variant>

namespace soratobi {

// The failure side of an Expected, so that `return Unexpected{error};` reads
// as what it is.
template <class E> struct Unexpected { E error; };
template <class E> Unexpected(E) -> Unexpected<E>;

// What a core returns: the value it made, or the error that stopped it. The
// one way for rules and readers to return a result (std::expected of C++23,
// in the form this compiler has). E is the error of the layer: Error (a code
// and a text) by default, GtfsError, TripScriptError ... where the error
// carries more.
//
//   Expected<RouteTable> table = RouteTable::load(path);
//   if (!table) return Unexpected{table.error()};
//   use(*table);
template <class T, class E = Error> class [[nodiscard]] Expected {
public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  template <class U>
  Expected(Unexpected<U> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

  bool hasValue() const { return state_.index() == 0; }
  explicit operator bool() const { return hasValue(); }

  T &value() & { return std::get<0>(state_); }
  const T &value() const & { return std::get<0>(state_); }
  T &&value() && { return std::get<0>(std::move(state_)); }
  T &operator*() & { return value(); }
  const T &operator*() const & { return value(); }
  T &&operator*() && { return std::move(*this).value(); }
  T *operator->() { return &value(); }
  const T *operator->() const { return &value(); }
  template <class U> T valueOr(U &&fallback) const & {
    return hasValue() ? value() : static_cast<T>(std::forward<U>(fallback));
  }

  const E &error() const & { return std::get<1>(state_); }
  E &&error() && { return std::get<1>(std::move(state_)); }

private:
  std::variant<T, E> state_;
};

// A call that makes nothing but may fail.
template <class E> class [[nodiscard]] Expected<void, E> {
public:
  Expected() = default;
  template <class U>
  Expected(Unexpected<U> failure) : error_(std::move(failure.error)), failed_(true) {}

  bool hasValue() const { return !failed_; }
  explicit operator bool() const { return hasValue(); }
  const E &error() const & { return error_; }

private:
  E error_{};
  bool failed_ = false;
};

} // namespace soratobi

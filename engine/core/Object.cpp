/*
 * Issues each object's id and life token.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace ink {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}
Object::~Object() {
  // Refs co-own the token, so it stays readable afterwards.
  token_->alive = false;
}

}  // namespace ink

#include "platform/clock_random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace zortf {

namespace {
std::mutex gMutex;
std::mt19937 gEngine{std::random_device{}()};
}  // namespace

uint32_t GetTickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(ms.count());
}

void Randomize() {
  std::lock_guard lock(gMutex);
  gEngine.seed(static_cast<std::mt19937::result_type>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int32_t Random(int32_t range) {
  std::lock_guard lock(gMutex);
  return std::uniform_int_distribution<int32_t>(0, range - 1)(gEngine);
}

}  // namespace zortf

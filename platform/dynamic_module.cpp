/*
 * Ownership of the library handle moves by exchange with null, so one object alone closes it.
 */
#include "platform/dynamic_module.h"

#include <utility>

namespace quiltmark {

DynamicModule::~DynamicModule() { close(); }

DynamicModule::DynamicModule(DynamicModule&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) { }

DynamicModule& DynamicModule::operator=(DynamicModule&& other) noexcept
{
    // Self-move would unload the library.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

} // namespace quiltmark

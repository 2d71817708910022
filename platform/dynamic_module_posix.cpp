#include "platform/dynamic_module.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace quiltmark {

bool DynamicModule::open(const QString& path)
{
    close();
    // An absolute path keeps dlopen from searching the library path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    handle_ = dlopen(QFile::encodeName(absolute).constData(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void DynamicModule::close()
{
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

void* DynamicModule::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

} // namespace quiltmark

// Sanitizer settings compiled into every test program, so that they hold however the test
// is started (CTest, a debugger, by hand). Environment variables still override them.

extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:halt_on_error=1";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

// Allocations that system libraries keep until exit. Of Qt, only the painting side: the
// raster paint engine, its images and the scene graph's textures made from them stay in a
// cycle of their own at exit (nothing of ours points at them). Qt's core, QML, network and
// SQL code, and ours, are checked.
const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui\n"
           "leak:libQt6Quick.so\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           // Qt 6.4 keeps the QML data of items that took attached properties (Keys,
           // Accessible) on the pages the window's page stack made, at exit. The recorded
           // stack stops inside Qt's QML library (no frame pointers there), so the Quick entry
           // above cannot match it; only the QML data block itself is named.
           "leak:QQmlData::createQQmlData\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libgallium\n"
           "leak:swrast\n"
           "leak:libLLVM\n";
}

} // extern "C"

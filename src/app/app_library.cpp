// The shared library that the host loads; its QML side is added with the window.

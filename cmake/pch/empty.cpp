// The precompiled header sets are built with this otherwise empty file (cmake/FxPch.cmake).

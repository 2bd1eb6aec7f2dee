# SPDX-License-Identifier: GPL-3.0-or-later
# Reading Qt's headers is most of what compiling one of our Qt files costs:
# about 4 s of a test's 6. The Qt targets share two precompiled headers
# instead, each built once by a small host target of its own:
#   widgets   the game's widget libraries (ui, the window)
#   test      the Qt Test executables and their support library
# GCC only: the fuzz build (clang) and clang-tidy read the headers as they are.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    option(PLIMTOK_PCH "Precompile the Qt headers the Qt targets share (GCC)" ON)
else()
    set(PLIMTOK_PCH OFF)
endif()

set(plimtok_widgets_headers
    <QColor> <QImage> <QLabel> <QLineEdit> <QMessageBox> <QObject> <QPainter>
    <QRect> <QString> <QWidget>
    <algorithm> <array> <cstdint> <cstring> <functional> <memory> <string> <vector>)
set(plimtok_test_headers ${plimtok_widgets_headers}
    <QApplication> <QDir> <QFile> <QStringList> <QTest> <QTimer>)

# plimtok_add_precompiled_qt_host(KIND LIBRARIES...)
# The target plimtok_pch_KIND, which builds the precompiled header KIND's
# users share. A user's compile flags must match the host's, or GCC refuses
# the header (and -Werror makes that an error rather than a slow build).
function(plimtok_add_precompiled_qt_host kind)
    if(NOT PLIMTOK_PCH)
        return()
    endif()
    set(source ${CMAKE_CURRENT_BINARY_DIR}/plimtok_pch_${kind}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the precompiled header only.\n")
    add_library(plimtok_pch_${kind} OBJECT ${source})
    target_link_libraries(plimtok_pch_${kind} PRIVATE ${ARGN})
    set_target_properties(plimtok_pch_${kind} PROPERTIES AUTOMOC OFF)
    plimtok_match_precompiled_flags(plimtok_pch_${kind} ${kind})
    target_precompile_headers(plimtok_pch_${kind} PRIVATE ${plimtok_${kind}_headers})
endfunction()

# plimtok_use_precompiled_qt(TARGET KIND)
function(plimtok_use_precompiled_qt target kind)
    if(NOT PLIMTOK_PCH)
        return()
    endif()
    plimtok_match_precompiled_flags(${target} ${kind})
    target_precompile_headers(${target} REUSE_FROM plimtok_pch_${kind})
endfunction()

function(plimtok_match_precompiled_flags target kind)
    # The results window's library links Qt Network, which defines
    # QT_NETWORK_LIB for its users; the shared headers never need it (it only
    # adds Qt Test's printing of network types), so no user differs by it.
    target_compile_options(${target} PRIVATE -UQT_NETWORK_LIB)
    if(kind STREQUAL "test")
        # Qt Test defines each folder's own paths for QFINDTESTDATA, which
        # would give every folder a header of its own. Our tests find their
        # files through PLIMTOK_SOURCE_DIR instead.
        target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
    endif()
endfunction()

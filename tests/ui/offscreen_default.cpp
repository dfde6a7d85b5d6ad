// The build lists the UI tests by running this program, outside ctest's environment and often
// without a display: default to the offscreen platform unless one is asked for explicitly.
#include <QByteArray>
#include <QtGlobal>

namespace {
const bool kPlatformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
                             qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
} // namespace

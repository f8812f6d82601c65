/*
 * Sets the process-wide names that a QSettings built without arguments picks up.
 */
#include "Settings.h"

#include <QCoreApplication>

namespace qv {

void NameProgramSettings() {
    QCoreApplication::setOrganizationName("Quorvale");
    QCoreApplication::setApplicationName("quorvale");
}

}  // namespace qv

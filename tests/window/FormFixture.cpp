/*
 * Shows the main form and handles the events pending after that.
 */
#include "FormFixture.h"

#include <QApplication>

void FormFixture::Show() {
    FormMain->ShowMain();
    QApplication::processEvents();
}

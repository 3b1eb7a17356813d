// The program's entry: the application object, the main window, the event loop.
#include "ApplicationSetup.h"
#include "Termination.h"
#include "fmKelvane.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kelvane::ui::SetUpApplication();
    kelvane::ui::TfrmKelvane frmKelvane;
    frmKelvane.show();
    kelvane::ui::CloseOnTerminationSignal(frmKelvane);
    return QApplication::exec();
}

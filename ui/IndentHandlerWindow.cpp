#include "IndentHandler.h"

#include "AppPaths.h"
#include "VeskErrorMessage.h"

#include <QContextMenuEvent>
#include <QToolBox>
#include <QVBoxLayout>

// Placeholder constructor: the state steps only, until the window is complete.
IndentHandler::IndentHandler(int indenterID, QWidget *hostWindow, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("indentHandler"));
    this->hostWindow = hostWindow;
    mainLayout = new QVBoxLayout(this);
    toolBox = new QToolBox(this);
    toolBox->setObjectName(QStringLiteral("toolBox"));
    connect(toolBox, &QToolBox::currentChanged, this, &IndentHandler::updateDrawing);
    mainLayout->addWidget(toolBox);
    indenterCallString = QString();
    indenterFileSuffix = QString();
    indentersDirPath = AppPaths::indentersDirectory();
    tempDirPath = AppPaths::tempDirectory();
    settingsDirPath = AppPaths::settingsDirectory();
    errorDialog = new VeskErrorMessage(hostWindow ? hostWindow : this);
    listDefinitionFiles();
    selectFirstIndenter(indenterID);
}

void IndentHandler::createIndenterMenu() {}
void IndentHandler::setTranslatedTexts() {}
QString IndentHandler::indenterManualUrl() const { return QString(); }
void IndentHandler::showIndenterManual() {}
bool IndentHandler::event(QEvent *e) { return QWidget::event(e); }
void IndentHandler::wheelEvent(QWheelEvent *e) { QWidget::wheelEvent(e); }
void IndentHandler::closeEvent(QCloseEvent *e) { QWidget::closeEvent(e); }
void IndentHandler::contextMenuEvent(QContextMenuEvent *e) { QWidget::contextMenuEvent(e); }

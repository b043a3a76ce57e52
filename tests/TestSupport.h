#pragma once

#include "AppPaths.h"
#include "IndentHandler.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A throw-away application tree (portable layout) whose directories the next
// IndentHandler takes. Keeps each test away from the user's own files.
class TestTree {
public:
    TestTree();
    bool isValid() const { return dir.isValid(); }
    QString root() const { return dir.path(); }
    QString indentersDir() const { return paths.indentersDirectory; }
    QString settingsDir() const { return paths.settingsDirectory; }
    QString tempDir() const { return paths.tempDirectory; }
    // Writes a file below the indenters directory; returns its path.
    QString addIndenterFile(
        const QString &name, const QByteArray &content, bool executable = false) const;
    void activate() const { AppPaths::setValues(paths); }

    // The built tree's indenters directory, with every shipped definition.
    static QString shippedIndenters();
    // A tree holding only this shipped definition, plus the scripts and tool
    // folders the definitions share.
    static std::unique_ptr<TestTree> withShippedDefinition(const QString &definition);

private:
    QTemporaryDir dir;
    AppPathValues paths;
};

// Reaches the window's members, which the window keeps private to everyone else.
class IndentHandlerTestAccess {
public:
    explicit IndentHandlerTestAccess(IndentHandler &handler) : h(handler) { }

#define QUENFOLD_EXPOSE(member)                                                                    \
    auto &member()                                                                                 \
    {                                                                                              \
        return h.member;                                                                           \
    }
    QUENFOLD_EXPOSE(categoryPages)
    QUENFOLD_EXPOSE(parameters)
    QUENFOLD_EXPOSE(indenterSelectionCombobox)
    QUENFOLD_EXPOSE(indenterParameterHelpButton)
    QUENFOLD_EXPOSE(mainLayout)
    QUENFOLD_EXPOSE(toolBox)
    QUENFOLD_EXPOSE(definitionReader)
    QUENFOLD_EXPOSE(definitionSectionNames)
    QUENFOLD_EXPOSE(indenterFileName)
    QUENFOLD_EXPOSE(indentersDirPath)
    QUENFOLD_EXPOSE(tempDirPath)
    QUENFOLD_EXPOSE(settingsDirPath)
    QUENFOLD_EXPOSE(definitionFileNames)
    QUENFOLD_EXPOSE(cfgFileParameterEnding)
    QUENFOLD_EXPOSE(showHelpParameter)
    QUENFOLD_EXPOSE(hostWindow)
    QUENFOLD_EXPOSE(errorDialog)
    QUENFOLD_EXPOSE(indenterCallString)
    QUENFOLD_EXPOSE(indenterFileSuffix)
    QUENFOLD_EXPOSE(menuIndenter)
    QUENFOLD_EXPOSE(actionLoad_Indenter_Config_File)
    QUENFOLD_EXPOSE(actionSave_Indenter_Config_File)
    QUENFOLD_EXPOSE(actionCreateShellScript)
    QUENFOLD_EXPOSE(actionResetIndenterParameters)
    QUENFOLD_EXPOSE(parametersChangedHook)
    QUENFOLD_EXPOSE(windowClosedHook)
#undef QUENFOLD_EXPOSE

    // The editors of one kind in the definition's order: copies, whose widgets
    // are the window's.
    QList<ParameterEditor> ofKind(ParameterDefinition::Kind kind) const
    {
        QList<ParameterEditor> editors;
        for (const ParameterEditor &editor : h.parameters) {
            if (editor.definition.kind == kind)
                editors.append(editor);
        }
        return editors;
    }
    QList<ParameterEditor> booleanParameters() const
    {
        return ofKind(ParameterDefinition::Kind::Boolean);
    }
    QList<ParameterEditor> numericParameters() const
    {
        return ofKind(ParameterDefinition::Kind::Numeric);
    }
    QList<ParameterEditor> stringParameters() const
    {
        return ofKind(ParameterDefinition::Kind::String);
    }
    QList<ParameterEditor> multipleParameters() const
    {
        return ofKind(ParameterDefinition::Kind::Multiple);
    }

    void setIndenter(int id)
    {
        h.setIndenter(id);
    }
    void handleChangedIndenterSettings()
    {
        h.handleChangedIndenterSettings();
    }
    void updateDrawing()
    {
        h.updateDrawing();
    }
    void openConfigFileDialog()
    {
        h.openConfigFileDialog();
    }
    void saveasIndentCfgFileDialog()
    {
        h.saveasIndentCfgFileDialog();
    }
    void resetIndenterParameter()
    {
        h.resetIndenterParameter();
    }
    void createIndenterCallShellScript()
    {
        h.createIndenterCallShellScript();
    }
    void showIndenterManual()
    {
        h.showIndenterManual();
    }

private:
    IndentHandler &h;
};

// Collects what reached the error dialog through the "quenfold.report" log.
class ReportRecorder {
public:
    ReportRecorder();
    ~ReportRecorder();
    QStringList reports() const; // "title: text"
    void clear();
};

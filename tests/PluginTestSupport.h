#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Helpers of the plugin and host tests.
namespace PluginTestSupport {

// tests/data/host/<name>
QString fixture(const QString &name);

// Copies the files of the fixture folders into directory (made when missing),
// keeping them executable where they are.
bool copyFixtures(const QStringList &fixtures, const QString &directory);

// A plugin loaded into a test takes its directories from the test executable's
// directory, as it takes them from the host's. Lays out a fresh portable tree
// there, with the fixtures as its indenters.
bool prepareApplicationTree(const QStringList &fixtures);
QString applicationSettingsDirectory();
QString applicationIndentersDirectory();

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace PluginTestSupport

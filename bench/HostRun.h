#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A private copy of the ready-to-run tree, so that the host's runs leave the
// build's own tree as it was, with quenfold-host run in it under the driver
// (HostDriver.cpp).
class HostTree {
public:
    // Empty when the tree is ready, else why it is not.
    QString prepare();
    QString indentersDirectory() const;
    // The shipped definitions and scripts of the build's tree.
    void copyShippedIndenters() const;
    // The driver's "key value" lines; an "error" key when the run failed.
    QMap<QString, QString> run(const QString &mode, const QMap<QString, QString> &environment,
        int timeoutMs, const QStringList &arguments = {}) const;

private:
    QTemporaryDir dir;
};

// A pass-through indenter (cat and one line end) and its definition, for the
// host figures.
void writePassThrough(const QString &indentersDirectory);

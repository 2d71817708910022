/*
 * Each delivery is appended in order of arrival to a public list, which the test reads and clears
 * itself; the names of invalidated properties are dropped.
 */
#pragma once
// Records the PropertiesChanged signals a bus connection receives.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class PropertiesChangedRecorder : public QObject {
    Q_OBJECT
public:
    struct Change {
        QString interface;
        QVariantMap changed;
    };
    std::vector<Change> changes;

public slots:
    void record(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        changes.push_back({interface, changed});
    }
};

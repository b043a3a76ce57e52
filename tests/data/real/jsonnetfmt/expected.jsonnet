// Settings of the shop's services
local base = import 'base.libsonnet';
local port(n) = { port: n, protocol: 'TCP' };
{
  web: base.service {
    replicas: 3,
    ports: [port(80), port(443)],
    env: { MODE: 'production', LOG_LEVEL: 'info' },
  },
  db: {
    image: 'postgres:15',
    ports: [port(5432)],


    volumes: ['data:/var/lib/postgresql'],
  },
  names:: [s for s in std.objectFields(self) if s != 'names'],
}

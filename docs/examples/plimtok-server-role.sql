-- SPDX-License-Identifier: GPL-3.0-or-later
-- A PostgreSQL database for plimtok-server and a role with only the rights
-- it needs: to connect to that database, and to make and use its own tables
-- in a schema it owns. Run as a superuser:
--   sudo -u postgres psql -v ON_ERROR_STOP=1 -f plimtok-server-role.sql
-- and name other ones with -v role=NAME -v database=NAME. The role is named
-- as the systemd unit's own user, so that PostgreSQL's peer authentication
-- knows it without a password. The server then connects with
--   database=postgresql://plimtok-server@/plimtok?host=/run/postgresql
-- and makes its tables on its first start.
\if :{?role}
\else
\set role plimtok-server
\endif
\if :{?database}
\else
\set database plimtok
\endif

CREATE ROLE :"role" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION;
CREATE DATABASE :"database";
-- No one but the role (and the superuser) may connect or make temporary
-- tables there.
REVOKE ALL ON DATABASE :"database" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"database" TO :"role";

\connect :"database"
-- The public schema takes nothing from anyone; the role's tables go in a
-- schema of its own, found first.
REVOKE ALL ON SCHEMA public FROM PUBLIC;
CREATE SCHEMA :"role" AUTHORIZATION :"role";
ALTER ROLE :"role" IN DATABASE :"database" SET search_path = :"role";
